// An upward include in an inline definitions file.
#include "ui/Dialog.hpp"
