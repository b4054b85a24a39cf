/*
 * Checks a catalogue in two stages and returns the text of the first fault it meets.
 * TranslationProblem first cuts the data into Spans that point into the caller's buffer, then has
 * the messages, the index and, when present, the contexts table checked. WalkMessages has to run
 * before CheckHashes, which compares the index offsets with the starts it marked. Lengths read
 * from the data are compared with the bytes left, not added to the position first, so a huge
 * length cannot wrap the sum.
 */
#include "platform/application/TranslationCheck.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace datora {

namespace {

// The catalogue's layout: a magic number, then blocks of a tag byte, a 32-bit big-endian
// length and that many bytes.
constexpr unsigned char kMagic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                      0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
enum Block : unsigned char {
    Contexts = 0x2f,
    Hashes = 0x42,
    Messages = 0x69,
    NumerusRules = 0x88,
    Dependencies = 0x96,
    Language = 0xa7,
};
// The fields of one message, each a tag byte; Obsolete1 carries four bytes, the others a
// 32-bit length and that many bytes (a translation's length 0xffffffff is a null text).
enum Field : unsigned char {
    End = 1,
    Translation = 3,
    Obsolete1 = 5,
    SourceText = 6,
    Context = 7,
    Comment = 8,
};

// Each byte is widened before its shift, so a top byte of 0x80 or more does not reach the sign bit
// of an int. The bytes 00 00 01 02 give 258.
std::uint32_t Read32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

std::uint16_t Read16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// A block's bytes, borrowed from the caller's buffer. present tells an empty block from an absent
// one, which a size of 0 cannot.
struct Span {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    bool present = false;
};

// Marks the offsets at which the messages start, or says what is wrong.
std::string WalkMessages(const Span& messages, std::vector<bool>& starts) {
    // An absent block leaves starts empty, so any index entry is then refused.
    starts.assign(messages.size, false);
    std::size_t at = 0;
    bool inMessage = false;
    while (at < messages.size) {
        if (!inMessage) {
            // Only the first byte after an End, or of the block, is marked. An Obsolete1 field and
            // its End fill offsets 0 to 5, so the next message starts at 6.
            starts[at] = true;
            inMessage = true;
        }
        const unsigned char field = messages.data[at++];
        switch (field) {
        case End:
            inMessage = false;
            continue;
        case Obsolete1:
            if (messages.size - at < 4) {
                return "a message runs past the end of its block";
            }
            at += 4;
            continue;
        case Translation:
        case SourceText:
        case Context:
        case Comment: {
            if (messages.size - at < 4) {
                return "a message runs past the end of its block";
            }
            const std::uint32_t length = Read32(messages.data + at);
            at += 4;
            // Tested before the bounds, which this marker would fail as a length; no bytes follow
            // it.
            if (field == Translation && length == 0xffffffffu) {
                continue;
            }
            if (length > messages.size - at) {
                return "a message runs past the end of its block";
            }
            if (field == Translation && length % 2 != 0) {
                return "a translation is not whole UTF-16 text";
            }
            at += length;
            continue;
        }
        default:
            return "a message holds a field of unknown kind";
        }
    }
    if (inMessage) {
        return "the last message has no end";
    }
    return {};
}

std::string CheckHashes(const Span& hashes, const std::vector<bool>& starts) {
    if (hashes.size % 8 != 0) {
        return "its index is not whole";
    }
    // Of an entry's eight bytes only the last four, the message offset, are checked: 24 bytes hold
    // three entries, with offsets at 4, 12 and 20.
    for (std::size_t i = 0; i < hashes.size; i += 8) {
        const std::uint32_t offset = Read32(hashes.data + i + 4);
        // The range test comes first because indexing the vector does not check it.
        if (offset >= starts.size() || !starts[offset]) {
            return "its index points outside its messages";
        }
    }
    return {};
}

// A hash table of 16-bit offsets into a pool of length-prefixed context names, each chain
// ending in a zero length.
std::string CheckContexts(const Span& contexts) {
    if (contexts.size < 2) {
        return "its table of contexts is not whole";
    }
    const std::size_t tableSize = Read16(contexts.data);
    if (tableSize == 0 || 2 + 2 * tableSize > contexts.size) {
        return "its table of contexts is not whole";
    }
    for (std::size_t slot = 0; slot < tableSize; ++slot) {
        const std::size_t offset = Read16(contexts.data + 2 + 2 * slot);
        if (offset == 0) {
            continue;
        }
        // Offsets count two-byte units from the end of the table: with 3 slots, offset 5 gives 2 +
        // 6 + 10 = 18.
        std::size_t at = 2 + 2 * tableSize + 2 * offset;
        for (;;) {
            // Catches both a slot that points too far and a chain without its closing zero. at
            // grows in every round, so the loop ends.
            if (at >= contexts.size) {
                return "its table of contexts points outside it";
            }
            const std::size_t length = contexts.data[at++];
            if (length == 0) {
                break;
            }
            if (length > contexts.size - at) {
                return "its table of contexts points outside it";
            }
            at += length;
        }
    }
    return {};
}

} // namespace

std::string TranslationProblem(const unsigned char* data, std::size_t size) {
    // The size is tested first so that memcmp never reads past a short buffer.
    if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
        return "it is not a Qt translation file";
    }
    Span contexts, hashes, messages, numerus, dependencies, language;
    std::size_t at = sizeof kMagic;
    while (at < size) {
        // A header is five bytes, one of tag and four of length.
        if (size - at < 5) {
            return "it ends inside a block's header";
        }
        const unsigned char tag = data[at];
        const std::uint32_t length = Read32(data + at + 1);
        at += 5;
        if (length > size - at) {
            return "a block runs past the end of the file";
        }
        Span* block = nullptr;
        switch (tag) {
        case Contexts:
            block = &contexts;
            break;
        case Hashes:
            block = &hashes;
            break;
        case Messages:
            block = &messages;
            break;
        case NumerusRules:
            block = &numerus;
            break;
        case Dependencies:
            block = &dependencies;
            break;
        case Language:
            block = &language;
            break;
        default:
            return "it holds a block of unknown kind";
        }
        // A second block would replace the first one's Span and leave those bytes unchecked.
        if (block->present) {
            return "it holds a block twice";
        }
        *block = {data + at, length, true};
        at += length;
    }
    // An empty block of this kind names nothing and passes.
    if (dependencies.present && dependencies.size > 0) {
        return "it names other translation files to load";
    }
    std::vector<bool> starts;
    if (std::string problem = WalkMessages(messages, starts); !problem.empty()) {
        return problem;
    }
    if (std::string problem = CheckHashes(hashes, starts); !problem.empty()) {
        return problem;
    }
    if (contexts.present) {
        return CheckContexts(contexts);
    }
    return {};
}

} // namespace datora
