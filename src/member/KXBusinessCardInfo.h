#pragma once

// The member's business card, kept as a file.
class KXBusinessCardInfo {
public:
    // Deletes the stored card ("userinfo" in the documents folder); failures are ignored.
    static void cleanCache();
};
