start	nop
	fdb start
