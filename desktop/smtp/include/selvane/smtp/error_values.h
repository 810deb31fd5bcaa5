#pragma once

// Failure values the mail client leaves for its caller, in the numbering the
// callers already know from the socket layer of the original platform.
namespace selvane::smtp {

inline constexpr int kErrorNone = 0;
inline constexpr int kErrorMisplacedBracket = 13;    // address text with ">" before "<" or none at all
inline constexpr int kErrorCommandRefused = 22;      // a command got an unexpected reply
inline constexpr int kErrorHostNotFound = 10022;     // host name does not resolve
inline constexpr int kErrorReplyTooLong = 10040;     // reply exceeded the size we are willing to hold
inline constexpr int kErrorWrongReplyCode = 10043;   // reply code differs from the expected one
inline constexpr int kErrorConnectionReset = 10054;  // peer closed or reset the connection
inline constexpr int kErrorTimedOut = 10060;         // no complete reply (or no send progress) in time
inline constexpr int kErrorConnectionRefused = 10061;

// The value is per thread, like the platform's own last-error value.
int LastError();
void SetLastError(int value);

// Maps an errno value from a socket call onto the values above.
int SocketErrorValue(int errno_value);

}  // namespace selvane::smtp
