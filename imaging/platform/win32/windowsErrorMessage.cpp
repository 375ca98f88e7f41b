/*
 * Turns a Windows error number into a sentence by searching a constant table from the top. The
 * table is fixed at compile time and the lookup writes no shared state, so calls need no lock or
 * order.
 */
#include "windowsErrorMessage.h"

namespace windows_error_message {

// The text points at a string literal, which lasts as long as the program, so a row owns nothing.
struct Message {
  std::uint32_t code;
  const char *text;
};

// Windows' numbers (winerror.h), those the emulated process's kernel,
// runtime and file answers set.
constexpr Message kMessages[] = {
    {2, "The file named is not there"},
    {3, "The folder the name leads through is not there"},
    {4, "Too many files are open"},
    {5, "Access is refused: the name lies outside the folders the process may reach, names a folder, or names a "
        "file that may not be written"},
    {6, "The handle is not one the process holds open"},
    {8, "There is not enough memory for the operation"},
    {18, "No more files match the search"},
    {24, "The length given is too small for the record"},
    {32, "The file is in use by another process"},
    {50, "The operation is not supported"},
    {80, "The file is there already"},
    {87, "A parameter is not valid (a mode, an origin, a flag or a level the call does not take)"},
    {112, "The disk is full"},
    {122, "The buffer given is too small for the answer"},
    {126, "The module named is not loaded"},
    {127, "The module holds no procedure of that name"},
    {131, "The position asked for lies before the start of the file"},
    {145, "The folder is not empty"},
    {183, "The file or folder is there already"},
    {317, "The system holds no message text for the code"},
    {487, "The address is not that of a view the process mapped"},
    {1113, "The text holds a character that has no form in the code page"},
    {1460, "The wait ran out of time"},
    {1920, "The name is that of a FIFO, a device or a socket, not of a regular file"},
};

}  // namespace windows_error_message

std::string windowsErrorMessage(std::uint32_t code) {
  // The first match wins, so a second row with the same code would never be reached; otherwise the
  // order of rows is free. The return copies the text into a string the caller owns.
  for (const windows_error_message::Message &message : windows_error_message::kMessages)
    if (message.code == code) return message.text;
  // Success, 0, has no row either and ends here.
  return std::string();
}
