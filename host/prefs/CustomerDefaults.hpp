// The site's customer defaults: named settings an administrator fixes for every session (the
// ship a yard builds, a modelling rule), read by name.
#pragma once

extern "C" {
// Whether the site defines a customer default of that name (names compare exactly). False for
// null.
bool PMAN_is_known_default(const char* name);
// The text of the customer default into *value, a host text (SM_alloc) the caller frees with
// SM_free. Answers 0; 1, with *value null, for a name the site does not define, a null name or
// a null output.
int PMAN_ask_string(const char* name, char** value);
// The customer default as a whole number into *value. Answers 0; 1, with *value 0, for a name the
// site does not define, a text that is not a whole number (blanks around it are allowed), a null
// name or a null output.
int PMAN_ask_int(const char* name, int* value);
// The customer default as a logical into *value: "true", "yes" or "1" is true, "false", "no" or
// "0" false (letter case and blanks ignored). Answers 0; 1, with *value false, for a name the site
// does not define, any other text, a null name or a null output.
int PMAN_ask_logical(const char* name, bool* value);
// The customer default as a real number into *value (blanks around it are allowed). Answers 0;
// 1, with *value 0, for a name the site does not define, a text that is not a number, a null
// name or a null output.
int PMAN_ask_real(const char* name, double* value);
}
