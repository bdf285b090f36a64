/*
 * Checks that a TUnitSequence starts its units in order, finishes them in reverse, and stops at
 * the first failure while keeping its message. The stub functions append marks to a shared Log,
 * which each test clears first.
 */
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Units.h"
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Log;

void InitA() { Log += "+A"; }
void FinA() { Log += "-A"; }
void InitB() { Log += "+B"; }
void FinB() { Log += "-B"; }
void InitFailing() {
    Log += "+F";
    throw EOleError("Type information missing for class TPainter");
}
void InitForeign() { throw 42; }
void FinC() { Log += "-C"; }

TEST(Units, RunInOrderAndFinishInReverse) {
    Log.clear();
    const TUnit units[] = {{&InitA, &FinA}, {&InitB, &FinB}};
    TUnitSequence sequence(units);
    sequence.Initialize();
    EXPECT_EQ(sequence.Failure(), "");
    sequence.Finalize();
    EXPECT_EQ(Log, "+A+B-B-A");
}

TEST(Units, AFailureStopsTheStartAndIsRecorded) {
    Log.clear();
    // The failing unit has a finisher too, so "-B" in the log would mean it was wrongly finished.
    const TUnit units[] = {{&InitA, &FinA}, {&InitFailing, &FinB}, {&InitB, &FinC}};
    TUnitSequence sequence(units);
    sequence.Initialize();
    EXPECT_EQ(sequence.Failure(), "Type information missing for class TPainter");
    sequence.Finalize();
    EXPECT_EQ(Log, "+A+F-A") << "only what started is finished";
    // An exception other than EOleError must still be caught and gets a general message.
    const TUnit foreign[] = {{&InitForeign, nullptr}};
    TUnitSequence other(foreign);
    other.Initialize();
    EXPECT_EQ(other.Failure(), "Start-up of the library failed");
}

}  // namespace
