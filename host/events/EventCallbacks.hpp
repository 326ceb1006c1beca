// The host's event-callback queue: one-shot or standing callbacks that the host runs once the
// event it is handling has ended, each with its record.
#pragma once

extern "C" {
struct EVT_event_cb_s;
// A queued callback; the record it was registered with. Its answer is not used.
typedef bool (*EVT_callback_t)(EVT_event_cb_s* record);

struct EVT_event_cb_s {
    EVT_callback_t callback = nullptr;
    void* clientData = nullptr;
    int type = 0;
};

// Fills the record with the callback, its client data and its type (1: run when the current
// event has ended).
void EVT_init_attributes(EVT_event_cb_s* record, EVT_callback_t callback, void* clientData, int type);
// Queues the record (the caller keeps it alive while queued); 0, or non-zero for a null record, a
// record without a callback or one already queued.
int EVT_add_event_cb(EVT_event_cb_s* record);
// Takes the record off the queue; 0, or non-zero when it was not queued.
int EVT_remove_event_cb(EVT_event_cb_s* record);
// Takes the record off the queue when it is on it; 0 either way.
int EVT_remove_if_event_cb(EVT_event_cb_s* record);
}
