// src/dap/channel.h: the adapter's messages to its client, from any thread: each framed,
// numbered and written whole, one at a time.
#ifndef PILOT_DAP_CHANNEL_H
#define PILOT_DAP_CHANNEL_H

#include <atomic>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace pilot::dap {

using json = nlohmann::json;

class channel {
 public:
  virtual ~channel() = default;
  // Gives `message` its "seq" and sends it; returns that seq.
  int64_t send(json message);
  // A line for the adapter's log (its standard error).
  virtual void log(const std::string& line) = 0;
  // The client no longer reads what is sent.
  virtual bool gone() const = 0;

  void event(const std::string& name, json body = json::object());
  void response(const json& request, json body = json::object());
  void error_response(const json& request, const std::string& message);
  // An output event: `category` "stdout", "stderr" or "console".
  void output(const std::string& category, const std::string& text);

 protected:
  // Writes one message's body with its header.
  virtual void write(const std::string& body) = 0;

 private:
  std::mutex lock_;
  int64_t seq_ = 0;
};

// A channel over file descriptors: the client's on `out`, the log on `log`.
class fd_channel : public channel {
 public:
  fd_channel(int out, int log) : out_(out), log_(log) {}
  void log(const std::string& line) override;
  bool gone() const override { return gone_; }

 protected:
  void write(const std::string& body) override;

 private:
  int out_;
  int log_;
  std::atomic<bool> gone_{false};
};

}  // namespace pilot::dap

#endif  // PILOT_DAP_CHANNEL_H
