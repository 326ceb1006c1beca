/*
 * Logs an exception's code, origin and message, once a scripted raise has had its chance to
 * interrupt.
 */
#include "base/ErrorAcknowledge.hpp"
#include "base/ScriptedFailures.hpp"

void ERROR_acknowledge(const Velt::Error::Exception& error) {
    Velt::host::ScriptedRaise("ERROR_acknowledge");
    ERROR_lprintf("acknowledged error %d at %s:%d: %s", error.Code(), error.Stem().c_str(), error.Line(),
                  error.Message().c_str());
}
