#pragma once
// The frame the engine's sample programs share: the units a chart needs are
// started, one chart of type Chart is prepared and drawn into a bitmap of the
// given size, and the picture is written into the output folder as FileName.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>

#include "canvas/DezConst.h"
#include "canvas/canvas_unit.h"
#include "engine/DezProcs.h"
#include "platform/picture/picture_formats.h"

namespace plotvane {

template <class Chart>
int RunEngineSample(int argc, char** argv, const char* Name, const char* FileName, int Width, int Height,
                    const std::function<void(Chart&)>& Prepare) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  try {
    DezConstInitialize();
    DezProcsInitialize();
    DezCanvasInitialize();
    RegisterPictureFormats();
    {
      Chart chart;
      Prepare(chart);
      auto bitmap = chart.PaintToNewBitmap(clWhite, TRect{0, 0, Width, Height}, pf24bit);
      const std::filesystem::path out = std::filesystem::path(argv[1]) / FileName;
      bitmap->SaveToFile(out.string());
      std::printf("%s\n", out.string().c_str());
    }
    DezCanvasFinalize();
    DezProcsFinalize();
    DezConstFinalize();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", Name, e.what());
    return 1;
  }
}

}  // namespace plotvane
