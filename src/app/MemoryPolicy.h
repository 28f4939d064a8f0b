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
// The same holds for every library's code and constants: after a load, most of
// what is resident ran once (start-up, the loading itself) and is not run again.
namespace app::memory {

// The allocator's settings. Call first thing in main, before any thread starts.
void atStart();

// Starts watching the shader compiler's code from a thread of its own (once;
// later calls do nothing): while a frame compiles one shader variant after
// another, the pages each compile brought in are dropped before the next piles
// on. Call before the GL context is made, in a process with a window.
void watchCompiler();

// After each frame (every frame of the session, the ones a run draws while it
// sets up too): when the frame compiled (it brought the compiler's code in, or
// the watch had to drop it), hands back the clean pages of every library and
// the allocator's free memory; what the next frame runs comes back in. Costs a
// read of /proc/self/statm on other frames.
void afterFrame();

}  // namespace app::memory
