#include "drawer/controls/picturememory.h"

#include <QList>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace PictureMemory {
namespace {
// A block and whether its thread is done clearing it. Shared with that thread, so letting go of
// a block still being cleared never waits for it.
struct Block {
    explicit Block(qsizetype bytes) : bytes(bytes) {}
    qsizetype bytes;
    std::unique_ptr<uchar[]> data;
    std::atomic<bool> ready = false;
};

QList<std::shared_ptr<Block>> blocks;
int servedCount = 0;

// A big picture's memory, given back when the picture goes, kept for the next one of about its
// size: a new cover's backdrop then lands in pages the old one had touched.
struct Spare {
    uchar* data;
    qsizetype bytes;
};
constexpr qsizetype recycledFrom = qsizetype(1) << 20; // smaller pictures come and go through malloc
constexpr qsizetype spareBudget = qsizetype(24) << 20; // a few card-sized pictures at density 2

// Never destroyed, lock included: pictures kept for the process give their memory back after
// static destruction.
struct Spares {
    std::mutex lock; // a picture's last copy may go on another thread
    QList<Spare> list; // most recent first
};
Spares& spares()
{
    static auto* spares = new Spares;
    return *spares;
}

void freeLater(QList<Spare> gone)
{
    if (!gone.isEmpty())
        std::thread([gone = std::move(gone)] {
            for (const Spare& spare : gone)
                delete[] spare.data;
        }).detach();
}

void recycle(void* info)
{
    const std::unique_ptr<Spare> spare(static_cast<Spare*>(info));
    if (spare->bytes < recycledFrom) {
        delete[] spare->data;
        return;
    }
    QList<Spare> gone;
    {
        const std::lock_guard lock(spares().lock);
        QList<Spare>& list = spares().list;
        list.prepend(*spare);
        qsizetype kept = 0;
        for (qsizetype i = 0; i < list.size(); ++i) {
            kept += list[i].bytes;
            if (kept > spareBudget) {
                gone = list.mid(i);
                list.resize(i);
                break;
            }
        }
    }
    freeLater(std::move(gone)); // giving pages back costs as touching them did
}

// A block of at least bytes and no more than twice as many given back earlier, if any.
std::optional<Spare> takeSpare(qsizetype bytes)
{
    const std::lock_guard lock(spares().lock);
    QList<Spare>& list = spares().list;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].bytes >= bytes && list[i].bytes <= 2 * bytes)
            return list.takeAt(i);
    return std::nullopt;
}

QImage wrap(const Spare& memory, const QSize& size, qsizetype bytesPerLine, QImage::Format format)
{
    return QImage(memory.data, size.width(), size.height(), bytesPerLine, format, recycle, new Spare(memory));
}

// Giving pages back costs as touching them did: done on a thread of its own too.
void letGo()
{
    if (!blocks.isEmpty())
        std::thread([gone = std::exchange(blocks, {})] {}).detach();
}
} // namespace

void prepare(qsizetype bytes, int count)
{
    letGo();
    for (int i = 0; i < count; ++i) {
        auto block = std::make_shared<Block>(bytes);
        blocks.append(block);
        std::thread([block] {
            auto data = std::make_unique_for_overwrite<uchar[]>(size_t(block->bytes));
            std::memset(data.get(), 0, size_t(block->bytes)); // every page touched here, not where it is drawn
            block->data = std::move(data);
            block->ready.store(true, std::memory_order_release);
        }).detach();
    }
}

QImage image(const QSize& size, QImage::Format format)
{
    const qsizetype bytesPerLine = (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        Block& block = *blocks[i];
        // A small picture would hold a block a big one is waiting for.
        if (block.bytes < bytes || bytes < block.bytes / 2 || !block.ready.load(std::memory_order_acquire))
            continue;
        const Spare memory {block.data.release(), block.bytes};
        blocks.removeAt(i);
        ++servedCount;
        return wrap(memory, size, bytesPerLine, format);
    }
    if (bytes < recycledFrom) {
        QImage own(size, format);
        own.fill(0);
        return own;
    }
    std::optional<Spare> memory = takeSpare(bytes);
    if (!memory)
        memory = Spare {std::make_unique_for_overwrite<uchar[]>(size_t(bytes)).release(), bytes};
    std::memset(memory->data, 0, size_t(bytes));
    return wrap(*memory, size, bytesPerLine, format);
}

QImage reused(QImage old, const QSize& size, QImage::Format format)
{
    if (old.size() == size && old.format() == format && old.isDetached()) {
        old.fill(0);
        return old;
    }
    old = QImage(); // let go first: its memory may serve the new picture
    return image(size, format);
}

void drop()
{
    letGo();
}

int served()
{
    return servedCount;
}
} // namespace PictureMemory
