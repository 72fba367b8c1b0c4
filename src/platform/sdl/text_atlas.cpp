#include "platform/sdl/text_atlas.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {
namespace {

constexpr std::uint64_t kKeepFrames = 120;
// The clear texel around every string.
constexpr int kPadding = 1;
// Shelves are made in steps of this many rows, so that a string a little shorter than the one a
// shelf was made for may take its place when that one goes.
constexpr int kShelfStep = 4;

unsigned NewTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
#ifndef __EMSCRIPTEN__
    // Cleared, so that the space around every string samples as nothing; a band of rows at a
    // time, so that clearing a page never takes a page's worth of memory besides. (WebGL starts
    // every texture cleared: copying the zeros there held the page's thread some milliseconds.)
    constexpr int kBand = 64;
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(width) * kBand, 0);
    for (int y = 0; y < height; y += kBand)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(kBand, height - y), GL_RED, GL_UNSIGNED_BYTE,
                        clear.data());
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// The bitmap with its clear border, written where its place begins.
void Upload(unsigned texture, int x, int y, const TextBitmap& bitmap) {
    const int width = bitmap.width + 2 * kPadding, height = bitmap.height + 2 * kPadding;
    std::vector<std::uint8_t> padded(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int row = 0; row < bitmap.height; ++row)
        std::copy_n(bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width, bitmap.width,
                    padded.begin() + static_cast<std::ptrdiff_t>(row + kPadding) * width + kPadding);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, padded.data());
}

}  // namespace

TextAtlas::~TextAtlas() {
    for (const auto& page : pages_)
        if (page) glDeleteTextures(1, &page->texture);
}

std::size_t TextAtlas::pages() const {
    return static_cast<std::size_t>(
        std::count_if(pages_.begin(), pages_.end(), [](const auto& p) { return p != nullptr; }));
}

const TextTexture& TextAtlas::Get(const Font& font, std::string_view text, int emPixels) {
    auto it = entries_.find(Lookup{&font, emPixels, text});
    if (it == entries_.end()) {
        Entry entry;
        entry.text.metrics = font.Rasterize(text, static_cast<float>(emPixels));
        const TextBitmap& m = entry.text.metrics;
        entry.place = Allocate(m.width + 2 * kPadding, m.height + 2 * kPadding);
        const Page& page = *pages_[static_cast<std::size_t>(entry.place.page)];
        const int y = page.shelves[static_cast<std::size_t>(entry.place.shelf)].y;
        Upload(page.texture, entry.place.x, y, m);
        entry.text.texture = page.texture;
        entry.text.uvPerTexel =
            Vec2(1.0f / static_cast<float>(page.width), 1.0f / static_cast<float>(page.height));
        entry.text.uvOrigin =
            Vec2(static_cast<float>(entry.place.x + kPadding), static_cast<float>(y + kPadding)) *
            entry.text.uvPerTexel;
        entry.text.metrics.coverage = {};
        it = entries_.emplace(Key{&font, emPixels, std::string(text)}, std::move(entry)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.text;
}

void TextAtlas::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            Release(it->second.place);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

TextAtlas::Place TextAtlas::Allocate(int width, int height) {
    Place place;
    if (width > kPageSize || height > kPageSize) {
        // Too big to share: a page of its own, exactly its size.
        place.page = NewPage(width, height);
        AllocateOn(place.page, width, height, place);
        return place;
    }
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] && pages_[i]->shared() && AllocateOn(static_cast<int>(i), width, height, place))
            return place;
    AllocateOn(NewPage(kPageSize, kPageSize), width, height, place);
    return place;
}

bool TextAtlas::AllocateOn(int pageIndex, int width, int height, Place& place) {
    Page& page = *pages_[static_cast<std::size_t>(pageIndex)];
    auto take = [&](int shelfIndex) {
        Shelf& shelf = page.shelves[static_cast<std::size_t>(shelfIndex)];
        for (std::size_t i = 0; i < shelf.slots.size(); ++i) {
            Slot& slot = shelf.slots[i];
            if (slot.used || slot.width < width) continue;
            const Slot rest{slot.x + width, slot.width - width, false};
            slot.width = width;
            slot.used = true;
            place = {pageIndex, shelfIndex, slot.x};
            if (rest.width > 0)
                shelf.slots.insert(shelf.slots.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
            ++page.used;
            return true;
        }
        return false;
    };
    // A shelf about as tall as the string, so that little of its height goes to waste.
    const int tallest = std::max(height + height / 4, height + kShelfStep);
    for (std::size_t s = 0; s < page.shelves.size(); ++s)
        if (page.shelves[s].height >= height && page.shelves[s].height <= tallest &&
            take(static_cast<int>(s)))
            return true;
    // Else a new shelf under the others.
    const int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
    const int shelfHeight = std::min((height + kShelfStep - 1) / kShelfStep * kShelfStep, page.height);
    if (top + height > page.height) return false;
    page.shelves.push_back({top, std::min(shelfHeight, page.height - top), {Slot{0, page.width, false}}});
    return take(static_cast<int>(page.shelves.size()) - 1);
}

void TextAtlas::Release(const Place& place) {
    auto& owner = pages_[static_cast<std::size_t>(place.page)];
    Page& page = *owner;
    std::vector<Slot>& slots = page.shelves[static_cast<std::size_t>(place.shelf)].slots;
    auto slot = std::find_if(slots.begin(), slots.end(), [&](const Slot& s) { return s.x == place.x; });
    slot->used = false;
    // Free neighbours make one free stretch.
    if (slot + 1 != slots.end() && !(slot + 1)->used) {
        slot->width += (slot + 1)->width;
        slots.erase(slot + 1);
    }
    if (slot != slots.begin() && !(slot - 1)->used) {
        (slot - 1)->width += slot->width;
        slots.erase(slot);
    }
    // Empty shelves at the bottom give their rows back to the page.
    while (!page.shelves.empty() && page.shelves.back().slots.size() == 1 &&
           !page.shelves.back().slots[0].used)
        page.shelves.pop_back();
    if (--page.used > 0) return;
    // An empty page goes, but for the first shared one, which the next strings will want.
    const auto firstShared =
        std::find_if(pages_.begin(), pages_.end(), [](const auto& p) { return p && p->shared(); });
    if (page.shared() && &*firstShared == &owner) return;
    glDeleteTextures(1, &page.texture);
    owner.reset();
}

int TextAtlas::NewPage(int width, int height) {
    auto page = std::make_unique<Page>();
    page->texture = NewTexture(width, height);
    page->width = width;
    page->height = height;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (!pages_[i]) {
            pages_[i] = std::move(page);
            return static_cast<int>(i);
        }
    pages_.push_back(std::move(page));
    return static_cast<int>(pages_.size()) - 1;
}

}  // namespace engine
