// The standalone program's entry: JUCE's main, built into the program, creates our application.
#include "standalone/NodewharfStandaloneApp.h"

START_JUCE_APPLICATION (nodewharf::NodewharfStandaloneApp)
