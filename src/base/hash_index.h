// The one hash table of the program: an open-addressing index of items by a
// 64-bit hash of their name, with linear probing and deletion by moving the
// later entries of a cluster back (no tombstones). The owner compares names.
// Used by the symbol table's index and the substitution names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <memory>
#include <vector>

// The name read eight bytes at a time, each piece mixed in by a multiply, with
// the high bits folded into the low ones, which pick the slot. The last piece
// is the name's last eight bytes (overlapping the one before); a name shorter
// than eight bytes is read in two overlapping halves or byte by byte. No piece
// needs a call.
inline uint64_t hash_name(const char* text, size_t length) {
    constexpr uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ull;
    auto load = [text](size_t at, size_t bytes) {
        uint64_t piece = 0;
        if (bytes == 8) std::memcpy(&piece, text + at, 8);
        else {
            uint32_t half;
            std::memcpy(&half, text + at, 4);
            piece = half;
        }
        return piece;
    };
    uint64_t hash = 0xcbf29ce484222325ull ^ (length * MULTIPLIER);
    if (length >= 8) {
        for (size_t i = 0; i + 8 < length; i += 8) {
            hash = (hash ^ load(i, 8)) * MULTIPLIER;
            hash ^= hash >> 32;
        }
        hash = (hash ^ load(length - 8, 8)) * MULTIPLIER;
    } else if (length >= 4) {
        hash = (hash ^ (load(0, 4) << 32 | load(length - 4, 4))) * MULTIPLIER;
    } else {
        uint64_t piece = 0;
        for (size_t i = 0; i < length; i++) piece = piece << 8 | static_cast<unsigned char>(text[i]);
        hash = (hash ^ piece) * MULTIPLIER;
    }
    hash ^= hash >> 29;
    return hash * 0xBF58476D1CE4E5B9ull ^ (hash >> 32);
}
inline uint64_t hash_name(std::string_view name) { return hash_name(name.data(), name.size()); }

// Slot memory comes from SlotAllocator (a large index may want its own).
template <typename T, template <typename> class SlotAllocator = std::allocator>
class HashIndex {
public:
    struct Slot {
        uint64_t hash = 0;
        T* item = nullptr;  // none: an empty slot
    };

    size_t size() const { return count_; }

    // The item of that hash for which same(item) holds, or none.
    template <typename Same>
    T* find(uint64_t hash, Same&& same) const {
        if (slots_.empty()) return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask; slots_[i].item; i = (i + 1) & mask)
            if (slots_[i].hash == hash && same(*slots_[i].item)) return slots_[i].item;
        return nullptr;
    }

    // Adds an item; the table stays at most half full.
    void insert(uint64_t hash, T* item) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        place(hash, item);
        count_++;
    }

    // Removes that very item, if it is in the table.
    void erase(uint64_t hash, const T* item) {
        if (slots_.empty()) return;
        const size_t mask = slots_.size() - 1;
        size_t i = hash & mask;
        while (slots_[i].item && slots_[i].item != item) i = (i + 1) & mask;
        if (!slots_[i].item) return;
        // Every later entry of the cluster whose home is not between the hole
        // and itself moves into the hole.
        for (size_t j = i;;) {
            slots_[i] = Slot{};
            for (;;) {
                j = (j + 1) & mask;
                if (!slots_[j].item) {
                    count_--;
                    return;
                }
                const size_t home = slots_[j].hash & mask;
                const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
                if (!stays) break;
            }
            slots_[i] = slots_[j];
            i = j;
        }
    }

private:
    void place(uint64_t hash, T* item) {
        const size_t mask = slots_.size() - 1;
        size_t i = hash & mask;
        while (slots_[i].item) i = (i + 1) & mask;
        slots_[i] = Slot{hash, item};
    }
    void grow() {
        std::vector<Slot, SlotAllocator<Slot>> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        for (const Slot& slot : old)
            if (slot.item) place(slot.hash, slot.item);
    }

    std::vector<Slot, SlotAllocator<Slot>> slots_;  // size is a power of two
    size_t count_ = 0;
};
