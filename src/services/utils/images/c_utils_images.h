// The image members of CUtils (DownloadImage, CaptureScreenshot) are declared with the class and
// defined in this library, which needs the routine runner and the web requests: code that calls
// them includes this header, so that its dependency on this library shows.
#pragma once

#include "services/utils/c_utils.h"
