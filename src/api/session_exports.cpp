// Exports of the session subsystem: session, identity, revision checks, registers, EEPROM
// and the settings cache. Each selects its board and calls one method.
#include <string>

#include "api/board_table.h"
#include "vantor_api.h"

using vantor::api::BoardAt;
using vantor::api::Forward;
using vantor::board::Vantor_API;

extern "C" {

// --- Session and application settings

VANTOR_EXPORT double VANTOR_CALL APIGetAPIRev(void) { return BoardAt(0)->GetAPIRev(); }

// Returns the board's own connection result; an absent address gives 0 and the board is not asked
// to connect. An empty string is not null, so it passes the check and reaches Connect.
VANTOR_EXPORT uint32_t VANTOR_CALL APIConnect(uint8_t board, const char* address) {
  // Building a std::string from a null pointer is undefined behaviour, so this test has to stay
  // ahead of the conversion below.
  if (address == nullptr) return 0;
  // The lambda captures the parameters by reference, so it must run before this function returns
  // and may not be stored for later. Connect takes its string by value, so it works on its own
  // copy and not on the host's buffer.
  return Forward(board, 0u, [&](Vantor_API& b) { return b.Connect(std::string(address)); });
}

// The host has to call this to close the connection: the destructor of Vantor_API closes nothing
// and would leave the socket open.
VANTOR_EXPORT int32_t VANTOR_CALL APIDisconnect(uint8_t board) {
  return Forward(board, 0, [](Vantor_API& b) { return b.Disconnect(); });
}

VANTOR_EXPORT bool VANTOR_CALL APIConfigureApplication(uint8_t board, const char* clockFolder,
                                                       const char* csvFolder, const char* eyeFolder,
                                                       int32_t saveCsv, int32_t saveEye) {
  // The three folders turn into std::string when the method is called, which a null pointer would
  // make undefined. One null folder refuses the whole call, so the other settings are not applied
  // either.
  if (clockFolder == nullptr || csvFolder == nullptr || eyeFolder == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) {
    // The method returns an int and the export a bool, so the comparison maps 0 to false and any
    // other value to true.
    return b.ConfigureApplication(clockFolder, csvFolder, eyeFolder, saveCsv, saveEye) != 0;
  });
}

// --- Identity

VANTOR_EXPORT uint32_t VANTOR_CALL APIReadBoardID(uint8_t board) {
  // More than a query: ReadBoardID is the one writer of boardModel, the field that holds the
  // connected model.
  return Forward(board, 0u, [](Vantor_API& b) { return b.ReadBoardID(); });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIReadBoardSN(uint8_t board) {
  return Forward(board, 0, [](Vantor_API& b) { return b.ReadBoardSN(); });
}

VANTOR_EXPORT uint32_t VANTOR_CALL APIReadSerialNumber(uint8_t board, uint64_t* serial,
                                                       uint32_t* isLong) {
  // Both outputs are required. A caller interested in the serial alone must still supply isLong,
  // or gets 0 with nothing read.
  if (serial == nullptr || isLong == nullptr) return 0;
  return Forward(board, 0u, [&](Vantor_API& b) { return b.ReadSerialNumber(serial, isLong); });
}

VANTOR_EXPORT uint32_t VANTOR_CALL APIWriteBoardSN(uint8_t board, int32_t serial) {
  return Forward(board, 0u, [&](Vantor_API& b) { return b.WriteBoardSN(serial); });
}

VANTOR_EXPORT double VANTOR_CALL APIReadFirmwareRevision(uint8_t board) {
  // The second argument is a double, like the method's result; a revision is returned directly,
  // without a separate status.
  return Forward(board, 0.0, [](Vantor_API& b) { return b.ReadFirmwareRevision(); });
}

// --- Hardware revision checks

VANTOR_EXPORT bool VANTOR_CALL APICheck6BRevision(uint8_t board, uint32_t* revision,
                                                  uint32_t* port3, uint32_t* port1On0,
                                                  uint32_t* bit7) {
  // All four pointers are tested before the board is used, so a refused call leaves the caller's
  // variables as they were.
  if (revision == nullptr || port3 == nullptr || port1On0 == nullptr || bit7 == nullptr)
    return false;
  return Forward(board, false,
                 [&](Vantor_API& b) { return b.Check6BRevision(revision, port3, port1On0, bit7); });
}

// The bool is the outcome of the check, while the number found travels through the pointer;
// callers need to look at both.
VANTOR_EXPORT bool VANTOR_CALL APICheckEQLRevision(uint8_t board, uint32_t* value) {
  if (value == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.CheckEQLRevision(value); });
}

VANTOR_EXPORT bool VANTOR_CALL APICheck12B_EQLHVRevision(uint8_t board, uint32_t* revision) {
  if (revision == nullptr) return false;
  return Forward(board, false, [&](Vantor_API& b) { return b.Check12B_EQLHVRevision(revision); });
}

VANTOR_EXPORT bool VANTOR_CALL APICheck12A_CleanJitRevision(uint8_t board, uint32_t* revision) {
  if (revision == nullptr) return false;
  return Forward(board, false,
                 [&](Vantor_API& b) { return b.Check12A_CleanJitRevision(revision); });
}

// Same shape as the 12A check but a different method. Both take one uint32_t pointer, so calling
// the wrong one would still compile.
VANTOR_EXPORT bool VANTOR_CALL APICheck12Brv2_CleanJitRevision(uint8_t board, uint32_t* revision) {
  if (revision == nullptr) return false;
  return Forward(board, false,
                 [&](Vantor_API& b) { return b.Check12Brv2_CleanJitRevision(revision); });
}

VANTOR_EXPORT bool VANTOR_CALL APICheckVRQ_Revision(uint8_t board, uint32_t* revision,
                                                    uint32_t* option, uint32_t* option12,
                                                    uint32_t* markerMissing) {
  if (revision == nullptr || option == nullptr || option12 == nullptr || markerMissing == nullptr)
    return false;
  return Forward(board, false, [&](Vantor_API& b) {
    // Four pointers of one type: swapping two of them compiles without complaint and gives the
    // caller mislabelled results, so keep this order equal to the declaration in Vantor_API.
    return b.CheckVRQ_Revision(revision, option, option12, markerMissing);
  });
}

VANTOR_EXPORT bool VANTOR_CALL APICheck5412Jit_Revision(uint8_t board, uint32_t* variant,
                                                        uint32_t* option) {
  if (variant == nullptr || option == nullptr) return false;
  return Forward(board, false,
                 [&](Vantor_API& b) { return b.Check5412Jit_Revision(variant, option); });
}

// Unlike the bool checks above, this one hands on the method's int unchanged, so the refusal value
// is 0 and not false.
VANTOR_EXPORT int32_t VANTOR_CALL APICheck5412EVBRev(uint8_t board, uint32_t* revision) {
  if (revision == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.Check5412EVBRev(revision); });
}

// The answer is the return value itself, so there is no output pointer to test.
VANTOR_EXPORT uint32_t VANTOR_CALL APICheckBertJitisATE(uint8_t board) {
  return Forward(board, 0u, [](Vantor_API& b) { return b.CheckBertJitisATE(); });
}

// --- Registers, EEPROM and the settings cache

VANTOR_EXPORT int32_t VANTOR_CALL APIAccessBoardRegister(uint8_t board, uint8_t write,
                                                         uint16_t block, uint16_t address,
                                                         uint16_t* value) {
  // The pointer is needed in both directions: a write takes its word from it and a read delivers
  // there, so null is refused whatever the write argument says.
  if (value == nullptr) return 0;
  return Forward(
      board, 0, [&](Vantor_API& b) { return b.AccessBoardRegister(write, block, address, value); });
}

// The board number is an int32_t here and a uint8_t in the other exports. The signature is part of
// the binary interface, so its width must not be changed to match them.
VANTOR_EXPORT int32_t VANTOR_CALL APIMonitor(int32_t board, uint8_t channel, uint8_t index,
                                             double* value) {
  if (value == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.Monitor(channel, index, value); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIWriteStatusToEEProm(uint8_t board, uint32_t block,
                                                         uint32_t index, double value) {
  // The braces give the second argument the method's own type, uint8_t; a plain 0 would be an int.
  return Forward(board, std::uint8_t{0},
                 [&](Vantor_API& b) { return b.WriteStatusToEEProm(block, index, value); });
}

VANTOR_EXPORT uint8_t VANTOR_CALL APIWriteEEPROMAddress(uint8_t board, uint32_t address,
                                                        uint16_t value) {
  // The board stores the double of the word, not the word.
  return Forward(board, std::uint8_t{0}, [&](Vantor_API& b) {
    // A double represents all 65536 values of a uint16_t exactly, so the cast loses nothing: 300
    // is passed on as 300.0.
    return b.WriteEEPROMAddress(address, static_cast<double>(value));
  });
}

VANTOR_EXPORT int32_t VANTOR_CALL APIReadEEPROMAddress(uint8_t board, uint32_t address,
                                                       uint16_t* value) {
  // The word comes back through the pointer and the int result is separate, so a stored word of 0
  // is not confused with a returned 0.
  if (value == nullptr) return 0;
  return Forward(board, 0, [&](Vantor_API& b) { return b.ReadEEPROMAddress(address, value); });
}

}  // extern "C"
