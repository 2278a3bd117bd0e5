; placeholder example: labels and comments only
start
loop:
