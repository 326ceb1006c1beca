// Host events: functions subscribed to an event reason, called with the event's call data.
#pragma once

extern "C" {
typedef void (*CALLBACK_function_t)(int reason, const void* callData, void* clientData);

// Subscribes the function to the reason; returns a registration handle (never 0).
int CALLBACK_add_function(int reason, CALLBACK_function_t function, void* clientData);

// The routing event reasons.
extern int ROUTE_app_view_changed_reason;
extern int ROUTE_disc_changed_reason;
extern int ROUTE_spec_changed_reason;
extern int ROUTE_connection_created_reason;
}
