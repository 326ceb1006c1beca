// The host's environment settings (its own table, not the process environment).
#pragma once

extern "C" {
// The setting's value, or null when it is not set. The text lives until the setting changes.
const char* ENV_ask_variable(const char* name);
// Expands $NAME and ${NAME} in place from the settings (an unset one becomes empty). Answers
// 0; non-zero when the result would not fit in size bytes with its terminator, and the
// buffer is left as it was.
int ENV_expand_name(char* name, int size);

// The run-time environment the host runs code in (its own numbering: 1 interactive, 2 the one
// plug-ins expect, ...). What RTENV_set_env sets stays until the next set; the host starts in 1.
int RTENV_ask_env(void);
void RTENV_set_env(int environment);
}

// Set when the host's classic part-creation dialog replaces the File New dialog.
inline constexpr const char* ENV_CLASSIC_FILE_NEW = "VELT_CLASSIC_FILE_NEW";
