#include "app/StartHeap.h"

#include <cstdint>
#include <cstdlib>

#ifdef __linux__
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace StartHeap {

void reserve()
{
#ifdef __linux__
    constexpr std::size_t Reserve = 6u << 20;
    // Blocks up to 16 MB come from the heap, as glibc itself settles once a large block has been
    // freed; fixed from the start, the window's pictures are made in the reserved pages instead of
    // in mappings of their own. Up to 8 MB free at the heap's top stay with the program (the
    // reserve among them); more goes back to the system as before.
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    void *block = std::malloc(Reserve);
    if (!block)
        return;
#ifdef MADV_POPULATE_WRITE
    // Whole pages inside the block, made present in one call (Linux 5.14 and later; an older kernel
    // refuses, and the pages come one fault at a time as before).
    const std::uintptr_t page = 4096;
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + Reserve) & ~(page - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);
#endif
    // Back to the top of the heap, where the next blocks are cut from.
    std::free(block);
#endif
}

} // namespace StartHeap
