// A board object whose cache reads and replayed setters are recorded instead of sent: the
// replay reaches them through the board's virtual operations, so the order of reads and calls
// and every argument can be stated exactly. Its settings cache is a map; a setter can be given
// an action that changes the cache, as the real setters rewrite their slots.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "board/board.h"

namespace vantor::replaytest {

// Doubles in the log: shortest form that reads back exactly.
inline std::string Text(double v) {
  std::ostringstream out;
  out << std::setprecision(17) << v;
  return out.str();
}

template <typename... Args>
std::string Call(const std::string& name, Args... args) {
  std::ostringstream out;
  out << name << "(";
  const char* separator = "";
  ((
       out << separator <<
           [](auto a) {
             if constexpr (std::is_floating_point_v<decltype(a)>)
               return Text(a);
             else
               return std::to_string(a);
           }(args),
       separator = ", "),
   ...);
  out << ")";
  return out.str();
}

inline std::string Read(int block, int index) { return Call("Monitor", block, index); }

class RecordingBoard : public board::Vantor_API {
 public:
  std::map<std::pair<int, int>, double> cache;  // (block, index) -> value
  double unsetValue = 0.0;                      // what a slot not in the map reads
  int monitorResult = 1;
  int setterResult = 1;
  std::map<std::string, std::function<void()>> actions;  // by setter name, after recording
  std::vector<std::string> log;

  int Monitor(int channel, std::uint8_t index, double* value) override {
    log.push_back(Read(channel, index));
    const auto it = cache.find({channel, index});
    *value = it == cache.end() ? unsetValue : it->second;
    return monitorResult;
  }
  int LineRateConfiguration(double rate, int clockSource) override {
    return Record(Call("LineRateConfiguration", rate, clockSource));
  }
  std::int32_t ClockOut(int group, int divider) override {
    return Record(Call("ClockOut", group, divider));
  }
  std::int32_t SetPRBSPattern(int channel, int pattern, int optionA, int invert,
                              int optionB) override {
    return Record(Call("SetPRBSPattern", channel, pattern, optionA, invert, optionB));
  }
  std::int32_t SetTxUserPattern(int channel, std::uint64_t pattern) override {
    return Record(Call("SetTxUserPattern", channel, pattern));
  }
  std::int32_t SetTxUserPattern12B(int channel, std::uint64_t first,
                                   std::uint64_t second) override {
    return Record(Call("SetTxUserPattern12B", channel, first, second));
  }
  int OutputLevel(int channel, double mv) override {
    return Record(Call("OutputLevel", channel, mv));
  }
  int DFESetValue(int channel, int value) override {
    return Record(Call("DFESetValue", channel, value));
  }
  int PreEmphasis(int channel, int value) override {
    return Record(Call("PreEmphasis", channel, value));
  }
  int PostEmphasis(int channel, int value) override {
    return Record(Call("PostEmphasis", channel, value));
  }
  int PhaseSkew(int channel, double ps) override { return Record(Call("PhaseSkew", channel, ps)); }
  std::uint8_t SetPMFrequency(std::uint32_t channel, double mhz) override {
    return Record(Call("SetPMFrequency", channel, mhz));
  }
  std::uint8_t PMSJAmplitude(std::uint32_t channel, double amplitude) override {
    return Record(Call("PMSJAmplitude", channel, amplitude));
  }
  std::uint8_t PMRJAmplitude(std::uint32_t channel, double amplitude) override {
    return Record(Call("PMRJAmplitude", channel, amplitude));
  }
  std::uint8_t AMRJAmplitude(std::uint32_t channel, double amplitude) override {
    return Record(Call("AMRJAmplitude", channel, amplitude));
  }

  // The setter calls of the log, without the reads.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& entry : log)
      if (entry.rfind("Monitor(", 0) != 0) out.push_back(entry);
    return out;
  }

 private:
  int Record(std::string entry) {
    const std::string name = entry.substr(0, entry.find('('));
    log.push_back(std::move(entry));
    if (const auto it = actions.find(name); it != actions.end()) it->second();
    return setterResult;
  }
};

// A recording board in zero-filled storage, as the library's boards live.
class FreshRecordingBoard {
 public:
  FreshRecordingBoard() : memory_(std::calloc(1, sizeof(RecordingBoard))) {
    if (memory_ == nullptr) throw std::bad_alloc();
    board_ = new (memory_) RecordingBoard();
  }
  ~FreshRecordingBoard() {
    board_->~RecordingBoard();
    std::free(memory_);
  }
  FreshRecordingBoard(const FreshRecordingBoard&) = delete;
  FreshRecordingBoard& operator=(const FreshRecordingBoard&) = delete;
  RecordingBoard& operator*() { return *board_; }
  RecordingBoard* operator->() { return board_; }

 private:
  void* memory_;
  RecordingBoard* board_;
};

}  // namespace vantor::replaytest
