/*
 * Checks that libcurl is opened at run time: a library that cannot be opened, or that lacks a curl
 * symbol, gives a null result and a message, and libcurl enters the process with the first
 * transfer, not when a request is sent.
 */
#include "engine/web/curl_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/web/web_request.h"
#include "web_test.h"

namespace {

bool CurlIsLoaded() {
  // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking loads
  // nothing.
  void* library = dlopen(engine::CurlLibrary::kFile, RTLD_LAZY | RTLD_NOLOAD);
  if (library != nullptr) dlclose(library);  // drops only the reference this look took
  return library != nullptr;
}

TEST(CurlLibraryTest, AMissingLibraryIsAClearError) {
  std::string error;
  EXPECT_EQ(engine::CurlLibrary::Load("libqv-missing-curl.so.4", error), nullptr);
  EXPECT_EQ(error.rfind("libcurl could not be loaded: ", 0), 0u) << error;
  EXPECT_NE(error.find("libqv-missing-curl.so.4"), std::string::npos) << error;

  error.clear();
  // zlib does open, so the failure comes from the symbol lookup and the message names the symbol
  // that was not found.
  EXPECT_EQ(engine::CurlLibrary::Load("libz.so.1", error), nullptr) << "a library that is no libcurl";
  EXPECT_EQ(error, "libcurl lacks curl_global_init");
}

class CurlLoadingTest : public qvtest::WebTest {};

TEST_F(CurlLoadingTest, TheFirstTransferLoadsLibcurl) {
  // ctest runs every test in a process of its own; a run of the whole program shares one.
  if (CurlIsLoaded()) GTEST_SKIP() << "an earlier test of this process has loaded libcurl";
  server_.routes().Get("/text", [](const auto&, auto& res) { res.set_content("hello", "text/plain"); });
  server_.Start();
  auto request = engine::WebRequest::Get(server_.Url("/text"));
  request->SendWebRequest();
  EXPECT_FALSE(CurlIsLoaded()) << "sending only queues the request";
  ASSERT_TRUE(Await(*request));
  EXPECT_TRUE(CurlIsLoaded());
  EXPECT_EQ(request->result(), engine::WebRequest::Result::Success) << request->error();
  EXPECT_EQ(request->downloadHandler()->text(), "hello");
}

}  // namespace
