Content-Length: x

Content-Type: a; charset=latin1
Content-Length: 2

{}

Content-Length: 3

[1]Content-Length 4

