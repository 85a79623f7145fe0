#include "app/CommandLineOptions.h"

CommandLineOptions CommandLineOptions::parse (const juce::StringArray& arguments)
{
    CommandLineOptions options;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        if (argument == "--demo")
        {
            options.demo = true;
            options.demoSynthCount = 1;
            const auto next = arguments[i + 1];
            if (next.isNotEmpty() && next.containsOnly ("0123456789"))
            {
                options.demoSynthCount = juce::jlimit (1, 16, next.getIntValue());
                ++i;
            }
        }
        else if (argument == "--log-stderr")
        {
            options.logToStderr = true;
        }
    }

    return options;
}
