#pragma once
// How the game keeps its resident memory down: the allocator's settings, and
// what is handed back to the system after frames that loaded something.
//
// The renderer here is Mesa's llvmpipe, which compiles each shader variant with
// LLVM at its first draw. A compile walks some 50 MB of LLVM's code, and those
// pages stay mapped into the process (and counted in its resident size) long
// after the last compile, though a race compiles nothing once its first frames
// are drawn. They are clean pages of a shared library: handing them back costs
// nothing but a page-cache fault per page if a later compile needs them again.
namespace app::memory {

// The allocator's settings. Call first thing in main, before any thread starts.
void atStart();

// After each frame (every frame of the session, the ones a run draws while it
// sets up too): when the frame has brought the shader compiler's code in (a
// compile happened), hands those pages and the allocator's free memory back.
// Costs a read of /proc/self/statm on other frames.
void afterFrame();

}  // namespace app::memory
