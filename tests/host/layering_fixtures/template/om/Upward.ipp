// An upward include in a template definitions file.
#include <ui/Dialog.hpp>
