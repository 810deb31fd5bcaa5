/*
 * Tests locating loaded code. A library built for the test is found by file name only while it is
 * loaded, its path is canonical, and that path matches the module of one of its symbols. The test
 * program finds its own path and folder.
 */
#include "selvane/platform/module_path.h"

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "selvane/platform/atomic_file.h"

namespace selvane::platform {
namespace {

TEST(PlatformModulePath, FindsALoadedLibraryByItsFileName) {
  const std::string library = SELVANE_MAPI_RECORDING_LIBRARY;
  // Before dlopen, the library is not in the loader's list.
  EXPECT_FALSE(LoadedModulePath("libmapi32_recording.so"));
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  const auto path = LoadedModulePath("libmapi32_recording.so");
  ASSERT_TRUE(path);
  char* canonical = ::realpath(library.c_str(), nullptr);
  // The result equals realpath of the library path given to dlopen.
  EXPECT_EQ(*path, canonical);
  std::free(canonical);
  EXPECT_EQ(ModulePathOfAddress(::dlsym(handle, "MAPILogon")), path);
  ::dlclose(handle);

  // A library that is not loaded is not found, and an empty name is rejected.
  EXPECT_FALSE(LoadedModulePath("libSelvane_API.so"));
  EXPECT_FALSE(LoadedModulePath(""));
  // A system library loaded by its versioned name is found by that name.
  EXPECT_TRUE(LoadedModulePath("libc.so.6"));
}

TEST(PlatformModulePath, KnowsThisProgramsOwnPathAndFolder) {
  const std::string program = ProgramPath();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.front(), '/');
  EXPECT_EQ(BaseName(program), "platform_system_test");
  EXPECT_EQ(ProgramFolder(), FolderOf(program));
  EXPECT_EQ(ProgramFolder().back(), '/');
  EXPECT_EQ(::access(program.c_str(), X_OK), 0);
  // The main program has no name in the loader's list, so this relies on the ProgramPath fallback.
  EXPECT_EQ(LoadedModulePath("platform_system_test"), program);
  static int marker = 0;
  // A static in the test program maps back to the program's own path.
  EXPECT_EQ(ModulePathOfAddress(&marker), program);
}

}  // namespace
}  // namespace selvane::platform
