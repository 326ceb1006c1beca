// Downward and system includes in both forms.
#pragma once

#include "base/Base.hpp"
#include <base/Base.hpp>
#include <sys/types.h>
#include <vector>
