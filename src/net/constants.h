// The socket client's numeric result codes. They travel as plain 32-bit integers through the
// failure and disconnect callbacks and share one number space with the error codes that the
// server puts into its answers.
#pragma once

#include <cstdint>

namespace qv::Assets::Network {

class Constants {
 public:
  // A request's packet went out whole (send result; not a failure).
  static constexpr int32_t ErrorCode_Sucessful = 0;
  // Disconnect: closed locally without a reason. Asynchronous connect: connecting failed.
  static constexpr int32_t ErrorCode_01 = 1;
  // Disconnect: connection error (decoding failure, or a receive or send that failed to start).
  // Asynchronous connect: no connection within the time limit.
  static constexpr int32_t ErrorCode_02 = 2;
  // Disconnect: ended with a reason (closed by the server, a socket error) or ping overtime.
  // Send failure: starting the send raised an error. Asynchronous connect: setting up failed.
  static constexpr int32_t ErrorCode_03 = 3;
  // Send failure: the request still waited in the send queue when the queue closed.
  static constexpr int32_t ErrorCode_04 = 4;
  // Asynchronous connect failed to start (the address does not resolve).
  static constexpr int32_t ErrorCode_05 = 5;
  static constexpr int32_t ErrorCode_10 = 10;
  // Request failure: no answer within the time-out.
  static constexpr int32_t ErrorCode_11 = 11;
  // Request failure: the send failed and the request had no resends left.
  static constexpr int32_t ErrorCode_12 = 12;
  // Send failure: the socket reported an error for the send.
  static constexpr int32_t ErrorCode_13 = 13;
  // Send failure: the connection's send queue was already closed.
  static constexpr int32_t ErrorCode_14 = 14;
  static constexpr int32_t ErrorCode_20 = 20;
  static constexpr int32_t ErrorCode_30 = 30;
  static constexpr int32_t ErrorCode_100 = 100;
};

}  // namespace qv::Assets::Network
