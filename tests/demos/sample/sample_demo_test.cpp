// The late-bound demo's window: its controls, and the chart its click
// builds by name through dispatch, checked against the same calls made
// through the early-bound interface with the same values (which checks the
// 16-bit integer, Boolean and string conversions of the late-bound road).

#include <QPixmap>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <set>

#include "demos/common/sample_chart.h"
#include "demos/sample/form1.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/interface_ptr.h"
#include "server/plotvane_interface.h"
#include "tests/demos/demo_test_support.h"

namespace plotvane::test {
namespace {

using namespace plotvane::platform::com;
using demo::Form1;

struct Reports {
  std::vector<QString> fatal, messages;
  // The callback holds a pointer to this object, so a Reports has to stay in place for as long as
  // the form may report; the tests declare it before the form for that reason.
  Form1::Report Recorder() {
    return [this](const QString& text, bool isFatal) { (isFatal ? fatal : messages).push_back(text); };
  }
  // While this build has no line series, a click stops at AddSeries.
  bool LinesMissing() const {
    // Exactly one fatal report with this wording counts. Any other failure, or a second report,
    // does not match, so the tests go on to fail instead of being skipped.
    return fatal.size() == 1 && fatal[0].contains(QStringLiteral("is not available yet"));
  }
};

// ASSERT returns from this helper alone, not from its caller. A failing call is recorded as a test
// failure and the calls after it still run.
void Ok(HRESULT hr) { ASSERT_EQ(hr, S_OK); }

// The late-bound demo's chart through the early-bound interface.
std::string EarlyBoundBmp(const std::vector<int>& values, const std::string& path) {
  InterfacePtr<IPlotvaneObject> o;
  EXPECT_EQ(CreateObjectByProgId("Plotvane.PlotvaneObject", IID_IPlotvaneObject, o.PutVoid()), S_OK);
  // The string made here lives until the end of the statement that uses it, long enough for the
  // call that receives its pointer. That pointer must not be kept in a variable.
  const auto s = [](std::string_view text) { return BStr(text); };
  // The interface takes 16-bit Booleans in which true is -1, not 1, so the named constants are
  // used in place of a C++ bool.
  const VARIANT_BOOL t = VARIANT_TRUE, f = VARIANT_FALSE;
  // The result is compared byte for byte with the picture from the form's click, so a value
  // changed in the form's calls has to be changed in this list too.
  Ok(o->CreateObject());
  Ok(o->SetSkin(2));
  Ok(o->Clear());
  Ok(o->put_Title(s("Plotvane统计图表 v5.0").Get()));
  Ok(o->put_Foot(s("欢迎您使用Plotvane组件!").Get()));
  Ok(o->put_SubTitle(s("作者：Orrel Tamsk").Get()));
  Ok(o->put_SubFoot(s(std::string("网站:") + demo::kMakerHost).Get()));
  Ok(o->put_TitleAlign(2));
  Ok(o->put_FootAlign(2));
  Ok(o->put_SubTitleAlign(2));
  Ok(o->put_SubFootAlign(2));
  Ok(o->put_Width(400));
  Ok(o->put_Height(300));
  Ok(o->put_ViewAxis(t));
  Ok(o->put_HText(s(" ").Get()));
  Ok(o->put_VText(s("").Get()));
  Ok(o->SetHAxisLabelFormat(s("###0.###").Get()));
  Ok(o->SetVAxisLabelFormat(s("###0.###").Get()));
  Ok(o->SetGradientColor(1, s("D7DCF0").Get(), s("8493D0").Get()));
  Ok(o->put_View3D(f));
  Ok(o->put_Percent3D(30));
  Ok(o->SetHWallColor(s("D5E2F2").Get()));
  Ok(o->SetVWallColor(s("D5E2F2").Get()));
  Ok(o->SetHAxisStyle(1, s("2449A2").Get()));
  Ok(o->SetVAxisStyle(1, s("2449A2").Get()));
  Ok(o->SetHGridStyle(1, s("717171").Get()));
  Ok(o->SetVGridStyle(1, s("717171").Get()));
  Ok(o->SetHLabelStyle(3, t));
  Ok(o->SetVLabelStyle(3, t));
  Ok(o->SetTitleFont(12, s("宋体").Get(), 1, s("000066").Get()));
  Ok(o->SetFootFont(10, s("宋体").Get(), 0, s("000066").Get()));
  Ok(o->SetSubTitleFont(10, s("宋体").Get(), 0, s("000066").Get()));
  Ok(o->SetSubFootFont(10, s("宋体").Get(), 0, s("000066").Get()));
  Ok(o->SetHLabelFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Ok(o->SetVLabelFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Ok(o->SetHTextFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Ok(o->SetVTextFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Ok(o->SetHAxisLabelAngle(1));
  Ok(o->SetVAxisLabelAngle(1));
  Ok(o->SetHAxisIncrement(0));
  Ok(o->SetVAxisIncrement(0));
  Ok(o->put_ViewLegend(t));
  Ok(o->put_LegendAlign(1));
  Ok(o->put_LegendStyle(1));
  Ok(o->SetLegendFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Ok(o->SetLegendColor(s("FFFFFF").Get()));
  Ok(o->SetLegendShadow(0, s("FFFFFF").Get()));
  Ok(o->SetFrameStyle(0, s("2449A2").Get()));
  Ok(o->SetSeriesColorEach(f));
  Ok(o->SetValueColorEach(f));
  const char* colors[] = {"812312", "2C672D", "123D70", "591171", "FF0606"};
  for (int i = 1; i <= 5; ++i) {
    // The style calls after this one take no series number, so they stay inside the loop, between
    // adding their own series and adding the next.
    Ok(o->AddSeries(3, s(std::to_string(i) + "号产品").Get(), s(colors[i - 1]).Get()));
    Ok(o->put_ViewMarks(f));
    Ok(o->put_ViewClipped(f));
    Ok(o->SetBorderStyle(1, 1, s("000066").Get()));
    Ok(o->put_LineWidth(1));
    Ok(o->SetBarStyle(5, 1, s("2C672D").Get()));
    Ok(o->SetMarksLineStyle(1, 20, s("000066").Get()));
    Ok(o->SetMarksBorderStyle(1, s("000066").Get()));
    Ok(o->SetMarksFont(10, s("宋体").Get(), 0, s("000066").Get(), s("FFFFFF").Get()));
    Ok(o->SetMarksStyle(2, f));
    for (int k = 0; k < 8; ++k) {
      // The 40 values lie in one row, eight to a series: series 3 with k = 2 reads index (3 - 1) *
      // 8 + 2 = 18. The caller checks the count of 40 before passing them in.
      const int v = values[static_cast<std::size_t>((i - 1) * 8 + k)];
      Ok(o->AddValue(v, s(std::to_string(v)).Get(), s(colors[i - 1]).Get()));
    }
  }
  Variant saved;
  // Although it is named as a getter, this call is what writes the picture file that is read back
  // below.
  Ok(o->get_SaveBmpToFile(s(path).Get(), saved.Get()));
  Ok(o->Close());
  return FileBytes(path);
}

class SampleDemo : public RegisteredComponent {};

TEST(SampleDemoWindow, ControlsAsLaidOutFromTwips) {
  Form1 w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Form1"));
  EXPECT_EQ(w.size(), QSize(438, 411));
  EXPECT_EQ(w.Command1->geometry(), QRect(144, 16, 145, 33));
  EXPECT_EQ(w.Command1->text(), QStringLiteral("生成图表"));
  EXPECT_EQ(w.Image1->geometry(), QRect(16, 80, 401, 313));
}

TEST_F(SampleDemo, LateBoundChartEqualsTheSameCallsEarlyBound) {
  Reports reports;
  Form1 w(reports.Recorder());
  // The seed is set before the click because the click draws the values; a fixed seed makes a
  // failure repeatable.
  w.Random().SetSeed(20070808);
  QTest::mouseClick(w.Command1, Qt::LeftButton);
  // The skip has to come before the check for fatal reports, which the missing line series would
  // otherwise fail.
  if (reports.LinesMissing()) GTEST_SKIP() << reports.fatal[0].toStdString();
  // The text after the assertion is evaluated only when it fails, so the first element is not
  // touched while the list is empty.
  ASSERT_TRUE(reports.fatal.empty()) << reports.fatal[0].toStdString();
  ASSERT_TRUE(reports.messages.empty());
  const std::vector<int> values = w.LastValues();
  ASSERT_EQ(values.size(), 40u);
  for (int v : values) {
    // The three checks together allow 50 different values, the multiples of 100 from 100 to 5000,
    // so 40 draws can easily give more than ten distinct ones.
    EXPECT_EQ(v % 100, 0);
    EXPECT_GE(v, 100);
    EXPECT_LE(v, 5000);
  }
  // Seeded once, not before every value: the values are spread.
  EXPECT_GT(std::set<int>(values.begin(), values.end()).size(), 10u);
  ASSERT_FALSE(w.Image1->pixmap().isNull());
  EXPECT_EQ(w.Image1->pixmap().size(), QSize(400, 300));

  const std::string late = FileBytes(w.PicturePath());
  // A file that cannot be read comes back as an empty string, and two of those would pass the
  // comparison below.
  ASSERT_FALSE(late.empty());
  EXPECT_EQ(late, EarlyBoundBmp(values, registry_.Dir() + "/early.bmp"));
}

TEST_F(SampleDemo, EachClickBuildsANewChartWithNewValues) {
  Reports reports;
  Form1 w(reports.Recorder());
  w.Command1Click();
  if (reports.LinesMissing()) GTEST_SKIP() << reports.fatal[0].toStdString();
  // A copy is taken because the second click draws a new set of values.
  const std::vector<int> first = w.LastValues();
  w.Command1Click();
  ASSERT_TRUE(reports.fatal.empty());
  EXPECT_EQ(w.LastValues().size(), 40u);
  // No seed is set here. With 40 draws from 50 possible values, two equal rows by chance are out
  // of the question in practice.
  EXPECT_NE(w.LastValues(), first);
}

TEST(SampleDemoUnregistered, AFailingCallIsReportedAsFatal) {
  // With nothing registered in this private registry, the form fails at creating the component,
  // and the one report has to name it.
  TempRegistry empty;
  Reports reports;
  Form1 w(reports.Recorder());
  w.Command1Click();
  ASSERT_EQ(reports.fatal.size(), 1u);
  EXPECT_TRUE(reports.fatal[0].contains(QStringLiteral("Plotvane.PlotvaneObject"))) << reports.fatal[0].toStdString();
  EXPECT_TRUE(w.Image1->pixmap().isNull());
}

}  // namespace
}  // namespace plotvane::test
