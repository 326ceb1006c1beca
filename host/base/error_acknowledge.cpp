#include "base/ErrorAcknowledge.hpp"

void ERROR_acknowledge(const Velt::Error::Exception& error) {
    ERROR_lprintf("acknowledged error %d at %s:%d: %s", error.Code(), error.Stem().c_str(), error.Line(),
                  error.Message().c_str());
}
