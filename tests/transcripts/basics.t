# Command line handling and the simplest programs.

=== usage without arguments
args:
--- output
Usage: pilot [-d] <filename>
--- status 29

=== usage with three arguments names argv0
args: a b {prog}
argv0: abc
--- output
Usage: abc [-d] <filename>
--- status 27

=== empty program
--- program
--- status 0

=== hello
--- program
T:Hello
--- output
Hello
--- status 0

=== hello with standard input closed
--- program
T:Hello
--- input closed
--- output
Hello
--- status 0

=== missing program file
--- program none
--- output
** Fatal error: Could not open '{prog}'!
--- status 1
