#include "selvane/app/main_window.h"

#include "selvane/addressbook/address_book_dialog.h"

namespace selvane::app {

// Until the encryption job window exists the address book is the main window.
int runMainWindow(addressbook::AddressBookStore& store) { return addressbook::runAddressBookDialog(store); }

}  // namespace selvane::app
