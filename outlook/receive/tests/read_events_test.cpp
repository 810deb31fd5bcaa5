#include "receive_fixture.h"
