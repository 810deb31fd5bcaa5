#include <gtest/gtest.h>

#include "selvane/ui/headless.h"

namespace selvane::ui {
namespace {

TEST(HeadlessUi, AnswersBoxesInOrder) {
    ScopedHeadlessUi ui;
    ui->answer(kAnswerYes, "save").answer(kAnswerOk);
    EXPECT_EQ(current().messageBox("Do you want to save?", "Selvane", Buttons::YesNo, Icon::Question), kAnswerYes);
    EXPECT_EQ(current().messageBox("Done", "Selvane", Buttons::Ok, Icon::None), kAnswerOk);
    ASSERT_EQ(ui->messageBoxes().size(), 2u);
    EXPECT_EQ(ui->messageBoxes()[0].icon, Icon::Question);
    EXPECT_EQ(ui->pending(), 0u);
}

}  // namespace
}  // namespace selvane::ui
