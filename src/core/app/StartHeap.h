#pragma once

// The heap the start needs (the first window's picture of the screen, its widgets, fonts and texts:
// about 6 MB) is asked of the system in one step before anything is made. Faulted in a page at a time
// as they are first written, those pages were about a tenth of the start on a virtual machine, where
// every page fault is dear. Call first thing in main().
namespace StartHeap {

void reserve();

} // namespace StartHeap
