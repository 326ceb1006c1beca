// An upward include in angle brackets.
#pragma once

#include <ui/Dialog.hpp>
