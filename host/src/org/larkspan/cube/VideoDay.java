package org.larkspan.cube;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.time.LocalDate;
import java.time.format.DateTimeParseException;

/**
 * The local day the desktop last paid a rewarded video, kept in a small file in the game's
 * data folder beside the player's record, so that a restart does not pay the day again and
 * another data folder (another player, a test) starts with nothing paid.
 */
final class VideoDay {
    /** The file's name in the data folder; it holds one ISO date. */
    static final String FILE_NAME = "host-video-day";

    private final Path file;
    // Today's payment also stays here, for a folder the file cannot be written to.
    private LocalDate paidInThisRun;

    /** Keeps the day in `dataDir`; with null, for this run only. */
    VideoDay(Path dataDir) {
        file = dataDir == null ? null : dataDir.resolve(FILE_NAME);
    }

    /**
     * Takes the reward of `today` if it is still open: true, and the day is kept as paid.
     * False on a day already paid, or one before it (a clock set back opens nothing).
     */
    synchronized boolean claim(LocalDate today) {
        LocalDate last = later(paidInThisRun, stored());
        if (last != null && !today.isAfter(last)) return false;
        paidInThisRun = today;
        store(today);
        return true;
    }

    private LocalDate stored() {
        if (file == null) return null;
        try {
            return LocalDate.parse(Files.readString(file, StandardCharsets.UTF_8).strip());
        } catch (NoSuchFileException e) {
            return null;  // never paid in this folder
        } catch (IOException | DateTimeParseException e) {
            // A file that cannot be read counts as no day paid; the next payment replaces it.
            AppActivity.log("cannot read the video day in " + file + ": " + e.getMessage());
            return null;
        }
    }

    private void store(LocalDate day) {
        if (file == null) return;
        // Written beside and moved over, so a run cut short leaves the old day or the new one.
        Path written = file.resolveSibling(FILE_NAME + ".new");
        try {
            Files.createDirectories(file.getParent());
            Files.writeString(written, day + "\n", StandardCharsets.UTF_8);
            Files.move(written, file, StandardCopyOption.REPLACE_EXISTING,
                    StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            AppActivity.log("cannot keep the video day in " + file + ": " + e.getMessage());
        }
    }

    private static LocalDate later(LocalDate a, LocalDate b) {
        if (a == null) return b;
        if (b == null) return a;
        return a.isAfter(b) ? a : b;
    }
}
