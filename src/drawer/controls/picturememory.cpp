#include "drawer/controls/picturememory.h"

#include <QList>
#include <atomic>
#include <cstring>
#include <memory>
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

void release(void* data)
{
    delete[] static_cast<uchar*>(data);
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
        uchar* data = block.data.release();
        blocks.removeAt(i);
        ++servedCount;
        return QImage(data, size.width(), size.height(), bytesPerLine, format, release, data);
    }
    QImage own(size, format);
    own.fill(0);
    return own;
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
