// The program's main window, run modally until the user leaves it.
#pragma once

#include "selvane/addressbook/store.h"

namespace selvane::app {

int runMainWindow(addressbook::AddressBookStore& store);

}  // namespace selvane::app
