#include "selvane/app/main_window.h"

#include "selvane/job/encrypt_job_dialog.h"

namespace selvane::app {

// The encryption job window under the program's name, until the user leaves it.
int runMainWindow(addressbook::AddressBookStore& store) { return job::RunEncryptJobWindow(store, "Selvane"); }

}  // namespace selvane::app
