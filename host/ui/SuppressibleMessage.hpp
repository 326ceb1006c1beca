// A message the user may suppress ("do not show this again"): a question answered with a
// response code, UIFW_ACCEPTED (-2) for Yes, UIFW_CANCELLED (-3) for No. A suppressed message
// is not shown; it answers the response the user gave when suppressing it.
#pragma once

extern "C" {
// Shows the text (UTF-8) titled by the title, of the message type (the host's: 1 a question),
// under its identifier, and answers the user's response. allowSuppress offers the suppression;
// defaultResponse is the host's (kept in the message record). Null texts count as empty.
int UIFW_show_suppressible_message(const char* messageId, int messageType, const char* title,
                                   const char* text, bool allowSuppress, int defaultResponse);
// The same message as the host's message service shows it: box type 1 a question, the button
// set the host's (1 Yes and No); answers the response as above.
int MT_user_controlled_message(const char* messageId, int boxType, const char* title, const char* text,
                               bool allowSuppress, int buttonSet);
// A modal list of lines titled by the title (box type 2 a warning); the lines stay the caller's.
void MT_message_list_dialog(const char* title, int boxType, const char* const* lines, int lineCount);
}
