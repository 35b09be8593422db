#include "drawer/controls/picturememory.h"

#include <QList>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace PictureMemory {
namespace {
// The one thread that touches and gives back pages, started at the first job and kept for the
// process; jobs run in the order they came. Never destroyed: pictures kept for the process give
// their memory back after static destruction.
class Worker {
public:
    static Worker& shared()
    {
        static auto* worker = new Worker;
        return *worker;
    }

    // Runs job on the thread; where it cannot start, here. Called from pictures' clean-up too,
    // so it throws nothing.
    void post(std::function<void()> job) noexcept
    {
        try {
            const std::lock_guard lock(m_lock);
            if (started()) {
                m_jobs.push_back(std::move(job));
                m_wake.notify_one();
                return;
            }
        } catch (...) {
        }
        if (job)
            job();
    }

    int starts() const { return m_starts.load(); }

private:
    Worker() = default;

    // Under the lock.
    bool started()
    {
        if (m_running || m_failed)
            return m_running;
        try {
            std::thread([this] { run(); }).detach();
            m_running = true;
            ++m_starts;
        } catch (const std::system_error&) {
            m_failed = true; // the work stays on its callers: slower, never lost
        }
        return m_running;
    }

    void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_lock);
                m_wake.wait(lock, [this] { return !m_jobs.empty(); });
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    bool m_failed = false;
    std::atomic<int> m_starts = 0;
};

// A block and whether the worker is done clearing it. Shared with the worker, so letting go of a
// block still waiting to be cleared never waits for it; one let go before its turn is not cleared.
struct Block {
    explicit Block(qsizetype bytes) : bytes(bytes) {}
    qsizetype bytes;
    std::unique_ptr<uchar[]> data;
    std::atomic<bool> ready = false;
    std::atomic<bool> abandoned = false;
};

// Taken by pictures drawn ahead on another thread too (SkinsAhead).
std::mutex blocksLock;
QList<std::shared_ptr<Block>> blocks;
std::atomic<int> servedCount = 0;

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
        Worker::shared().post([gone = std::move(gone)] {
            for (const Spare& spare : gone)
                delete[] spare.data;
        });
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

// A block made ready of at least bytes and no more than twice as many, if any.
std::optional<Spare> takeBlock(qsizetype bytes)
{
    const std::lock_guard lock(blocksLock);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        Block& block = *blocks[i];
        // A small picture would hold a block a big one is waiting for.
        if (block.bytes < bytes || bytes < block.bytes / 2 || !block.ready.load(std::memory_order_acquire))
            continue;
        const Spare memory {block.data.release(), block.bytes};
        blocks.removeAt(i);
        return memory;
    }
    return std::nullopt;
}

QImage wrap(const Spare& memory, const QSize& size, qsizetype bytesPerLine, QImage::Format format)
{
    return QImage(memory.data, size.width(), size.height(), bytesPerLine, format, recycle, new Spare(memory));
}

// Giving pages back costs as touching them did: done on the worker too.
void letGo()
{
    const std::lock_guard lock(blocksLock);
    if (blocks.isEmpty())
        return;
    for (const std::shared_ptr<Block>& block : std::as_const(blocks))
        block->abandoned.store(true, std::memory_order_relaxed);
    Worker::shared().post([gone = std::exchange(blocks, {})] {});
}
} // namespace

void prepare(qsizetype bytes, int count)
{
    letGo();
    const std::lock_guard lock(blocksLock);
    for (int i = 0; i < count; ++i) {
        auto block = std::make_shared<Block>(bytes);
        blocks.append(block);
        Worker::shared().post([block] {
            if (block->abandoned.load(std::memory_order_relaxed))
                return;
            auto data = std::make_unique_for_overwrite<uchar[]>(size_t(block->bytes));
            std::memset(data.get(), 0, size_t(block->bytes)); // every page touched here, not where it is drawn
            block->data = std::move(data);
            block->ready.store(true, std::memory_order_release);
        });
    }
}

QImage image(const QSize& size, QImage::Format format)
{
    const qsizetype bytesPerLine = (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    if (const std::optional<Spare> ready = takeBlock(bytes)) {
        ++servedCount;
        return wrap(*ready, size, bytesPerLine, format);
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

int threadsStarted()
{
    return Worker::shared().starts();
}
} // namespace PictureMemory
