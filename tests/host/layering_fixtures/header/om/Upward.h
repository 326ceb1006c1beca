// An upward include in a C header.
#pragma once

#include "ui/Dialog.hpp"
