// The host application the session started in.
#pragma once

extern "C" {
// The base application: 0 the modelling application, 1 the drafting application.
int APP_ask_base_application(void);
}
