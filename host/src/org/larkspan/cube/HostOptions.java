package org.larkspan.cube;

import java.nio.file.Path;
import java.time.LocalDate;
import java.time.LocalDateTime;
import java.time.format.DateTimeFormatter;
import java.time.format.DateTimeParseException;
import java.time.format.ResolverStyle;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * The desktop host's own command-line options; everything else goes to the game, of which
 * the host also reads the data folder and the clock.
 */
public final class HostOptions {
    // Built only for a --now: making a formatter costs a start about 10 ms.
    private static final class NowFormat {
        static final DateTimeFormatter PATTERN =
                DateTimeFormatter.ofPattern("uuuu-MM-dd'T'HH:mm:ss")
                        .withResolverStyle(ResolverStyle.STRICT);
    }

    /** Titles reported as installed, named as in the IsDownloadProject methods. */
    public final Set<String> installed = new HashSet<>();
    /** Coins a watched sandbox video grants. */
    public int adReward = 20;
    /** Whether the sandbox video is watched to the end (and so rewarded). */
    public boolean videoWatched = true;
    /** How long a sandbox purchase or video takes, in milliseconds. */
    public long delayMillis = 300;
    /**
     * The host method waits for its worker before returning, so a headless run on a virtual
     * clock sees the callback at the next frame instead of at some real-time moment.
     */
    public boolean synchronous = false;
    /** The host's calls are printed on the console (--verbose, which the game also takes). */
    public boolean verbose = false;
    /** The options left for the game. */
    public final List<String> gameArguments = new ArrayList<>();
    /** The game's data folder (its --data-dir, else its default); null when it has none. */
    public Path dataDir = defaultDataDir();
    /** The game's --now: the local time the clock starts at; null for the computer's clock. */
    public LocalDateTime now = null;
    private final long madeAtNanos = System.nanoTime();

    /** Today's local date, on the game's --now clock when one is given. */
    public LocalDate today() {
        if (now == null) return LocalDate.now();
        return now.plusNanos(System.nanoTime() - madeAtNanos).toLocalDate();
    }

    /** Parses the command line; throws IllegalArgumentException for a bad value. */
    public static HostOptions parse(String[] args) {
        HostOptions options = new HostOptions();
        boolean syncGiven = false;
        for (int i = 0; i < args.length; ++i) {
            String arg = args[i];
            switch (arg) {
                case "--installed":
                    for (String name : value(args, ++i, arg).split(",")) {
                        if (!name.isBlank()) options.installed.add(name.trim());
                    }
                    break;
                case "--ad-reward":
                    options.adReward = number(value(args, ++i, arg), arg);
                    break;
                case "--host-delay-ms":
                    options.delayMillis = number(value(args, ++i, arg), arg);
                    break;
                case "--video":
                    String outcome = value(args, ++i, arg);
                    if (!outcome.equals("watched") && !outcome.equals("skipped")) {
                        throw new IllegalArgumentException("--video needs watched or skipped");
                    }
                    options.videoWatched = outcome.equals("watched");
                    break;
                case "--host-sync":
                    options.synchronous = true;
                    syncGiven = true;
                    break;
                case "--host-async":
                    options.synchronous = false;
                    syncGiven = true;
                    break;
                case "--verbose":
                    options.verbose = true;
                    options.gameArguments.add(arg);
                    break;
                case "--data-dir":
                    options.gameArguments.add(arg);
                    if (i + 1 < args.length) {
                        options.gameArguments.add(args[++i]);
                        options.dataDir = Path.of(args[i]);
                    }
                    break;
                case "--now":
                    // A bad value is the game's to refuse.
                    options.gameArguments.add(arg);
                    if (i + 1 < args.length) {
                        options.gameArguments.add(args[++i]);
                        options.now = localDateTime(args[i]);
                    }
                    break;
                default:
                    options.gameArguments.add(arg);
            }
        }
        if (!syncGiven) options.synchronous = options.gameArguments.contains("--headless");
        return options;
    }

    /** The host's options, one line each, in the same columns as the game's. */
    public static String usage() {
        return "Options of the Java host:\n"
                + line("--installed NAME,...", "the other titles to report as installed")
                + line("--ad-reward N", "coins a watched sandbox video grants (default 20)")
                + line("--video watched|skipped", "whether the sandbox video is watched to the end")
                + line("--host-delay-ms N", "how long a sandbox purchase or video takes")
                + line("--host-sync", "host callbacks land before the call returns (headless default)")
                + line("--host-async", "host callbacks come from worker threads");
    }

    // The option and its value, then its help from the game's help column (at least two
    // spaces after the value, so the two parts can be told apart).
    private static String line(String option, String help) {
        final int helpColumn = 26;
        StringBuilder text = new StringBuilder("  ").append(option);
        int pad = text.length() + 2 <= helpColumn ? helpColumn - text.length() : 2;
        text.append(" ".repeat(pad));
        return text.append(help).append('\n').toString();
    }

    /** Where the game keeps its record when not told: the same rule as the game's own. */
    static Path defaultDataDir() {
        String xdg = System.getenv("XDG_DATA_HOME");
        if (isAbsolute(xdg)) return Path.of(xdg, "larkspan-cube");
        String home = System.getenv("HOME");
        if (!isAbsolute(home)) home = System.getProperty("user.home");
        return isAbsolute(home) ? Path.of(home, ".local", "share", "larkspan-cube") : null;
    }

    private static boolean isAbsolute(String path) {
        return path != null && path.startsWith("/");
    }

    private static LocalDateTime localDateTime(String text) {
        try {
            return LocalDateTime.parse(text, NowFormat.PATTERN);
        } catch (DateTimeParseException e) {
            return null;
        }
    }

    private static String value(String[] args, int i, String option) {
        if (i >= args.length) throw new IllegalArgumentException(option + " needs a value");
        return args[i];
    }

    private static int number(String text, String option) {
        try {
            int n = Integer.parseInt(text);
            if (n >= 0) return n;
        } catch (NumberFormatException e) {
            // reported below
        }
        throw new IllegalArgumentException(option + " needs a whole number, not " + text);
    }
}
