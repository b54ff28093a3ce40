// For tests: the key reader and the message line as the program starts them. A test that
// leaves a key flush requested, a keymap pending or a message standing would change what the
// next test's first key does; fixtures call this when they start and when they end.
#pragma once

// No keymap keys pending, every one-read mode off, no key flush requested, no message
// standing, no saved or covered screen.
void reset_key_reader_state();
