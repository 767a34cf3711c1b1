#pragma once
// The tutorial scene (build index 3): the bar and its overlay, the dispensing view, the bosses'
// verdicts, the text panel with the next button, the leave button, the script that moves through
// them, and over everything the pause canvas. Registers the scene and the tutorial's templates.

namespace host {
class Host;
}

class TutorialScene {
public:
    static void Register(host::Host& host);
    static void Build(host::Host& host);
};
