// HwLayer: one board's connection. Every exchange is one 128-byte request and one reply.
#pragma once

#include <cstdint>

#include "platform/socket.h"
#include "transport/packets.h"

namespace vantor::transport {

class HwLayer {
 public:
  HwLayer();
  virtual ~HwLayer();  // does not close the socket: the board object's session owns that
  HwLayer(const HwLayer&) = delete;
  HwLayer& operator=(const HwLayer&) = delete;

  // --- Connection
  // Closed: no socket. Open: exchanges go to the board. Broken: the socket is still held (so
  // that CloseSocket closes it), but a reply did not come within the receive time-out, the
  // board closed the connection, or a request did not go out whole. Bytes of a late reply
  // could not be told from the next reply, and a silent board must not cost a time-out per
  // call: every exchange on a broken connection fails at once, without sending, until the next
  // ConnectSocket.
  enum class LinkState : std::uint8_t { kClosed, kOpen, kBroken };

  bool ConnectSocket(const char* address, std::uint16_t port);
  bool CloseSocket();
  bool IsOpen() const { return sock != platform::kInvalidSocket; }  // open or broken
  LinkState Link() const { return link; }

  // How long the reply of a request kind is, as far as the library knows.
  enum class ReplyExtent : std::uint8_t {
    kExact,  // reads and captures: the reply is the bytes the caller takes
    kOpen,   // acknowledgements of writes and quick settings: any reply, of the board's length
  };

  // --- One exchange: send `requestLength` bytes, then receive until `replyNeeded` bytes
  // (at most `replyLength`) have arrived within the receive time-out. A failure of either
  // leaves the connection broken.
  bool Transact(const std::uint8_t* request, int requestLength, std::uint8_t* reply,
                int replyLength, int replyNeeded, ReplyExtent extent = ReplyExtent::kExact);

  // --- Registers
  bool AccessRegister(std::uint16_t write, std::uint16_t block, std::uint16_t address,
                      std::uint16_t* value);

  // --- Memory blocks (EEPROM)
  bool ReadBlock(std::uint8_t selector, std::uint32_t address, std::uint8_t* destination);
  bool WriteBlock(std::uint8_t selector, std::uint32_t address, const std::uint8_t* data);

  // --- Captures (replies land in the caller's buffer, 1024 bytes per request); false when a
  // reply did not arrive whole. A chunked read stops at its first failed chunk.
  bool ReadCaptureChunks(std::uint8_t channel, std::uint16_t count, std::uint8_t* destination);
  bool ReadCaptureChunk(std::uint8_t channel, std::uint16_t index, std::uint8_t* destination);
  bool ReadCapture(std::uint8_t channel, void* destination);
  bool ReadVerticalCapture(std::uint8_t channel, std::uint8_t value, void* destination);
  bool ReadSweepCapture(std::uint8_t channel, std::uint8_t first, std::uint8_t second,
                        void* destination);

  // --- Pluggable-module blocks and quick settings
  bool WriteModuleBlock(std::uint8_t firstSelector, std::uint8_t count, std::uint8_t secondSelector,
                        const std::uint8_t* data);
  bool ReadModuleBlock(std::uint8_t firstSelector, std::uint8_t count, std::uint8_t secondSelector,
                       std::uint8_t* destination);
  // Ten bytes, one word, four bytes, in argument order.
  bool SendQuickSettings(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2, std::uint8_t a3,
                         std::uint8_t a4, std::uint8_t a5, std::uint8_t a6, std::uint8_t a7,
                         std::uint8_t a8, std::uint8_t a9, std::uint16_t word, std::uint8_t b0,
                         std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);

  // Fields, in this order. The request buffer is never cleared: a request writes only the
  // bytes its format names, the rest keep what an earlier request put there.
  std::uint8_t requestBuffer[kRequestBufferSize];
  std::uint8_t replyBuffer[kReplyCapacity];  // never cleared either
  platform::Socket sock;
  std::uint16_t chunkIndex;   // loop counter of chunked captures; low byte goes on the wire
  std::uint8_t byteIndex;     // loop counter of block byte copies
  std::uint8_t* dataPointer;  // caller's buffer during a block copy
  std::int32_t lastResult;    // last socket call's return, or 1/0 after a read

  // Connection state, kept with `sock` by ConnectSocket, CloseSocket and Transact.
  LinkState link;

 private:
  // What the exchanges so far tell about bytes still on their way (see Transact); a new
  // connection starts with nothing in flight.
  struct Trailing {
    bool mayTrail = false;     // the next exchange first discards what has arrived
    bool boardTrails = false;  // a discard found bytes: discard before every exchange
    int acknowledgeBytes = 0;  // this board's acknowledgement length, once seen whole; 0: not yet
    int unconfirmedBytes = 0;  // length of the last acknowledgement, until a discard confirms it
  };
  void ResetTrailing();
  void DiscardIfTrailing();
  void NoteReply(int received, int receives, int needed, int capacity, ReplyExtent extent);

  void CopyReplyOut(std::uint8_t* destination, int count);
  void BeginBlock(BlockOp op);
  void PutAddress32(int at, std::uint32_t address);
  bool SendRequest(std::uint8_t* reply, int replyNeeded, ReplyExtent extent = ReplyExtent::kExact);
  bool SendAcknowledged() {
    return SendRequest(replyBuffer, kAcknowledgeBytes, ReplyExtent::kOpen);
  }
  bool WriteMemoryPiece(std::uint8_t selector, std::uint32_t address, const std::uint8_t* data,
                        int count);
  bool ExchangeCapture(std::uint8_t channel, std::uint8_t first, std::uint8_t second, BlockOp op,
                       void* destination);

  Trailing trailing;
  int appliedReceiveTimeoutMs = 0;  // the socket's receive time-out as last set
};

}  // namespace vantor::transport
