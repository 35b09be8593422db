#include "shared/heapreuse.h"

#include <malloc.h>

void reuseFreedPictureMemory()
{
    // Blocks below this come from the heap, so a freed layer's pages serve the next layer.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Free memory at the heap's top is given back only beyond this.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}
