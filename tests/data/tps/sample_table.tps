LM=4
0 0
1 0
1 1
0 1
ID=square
LM=4
0 0
3.06 0
3 3
0 3
ID=wide3
LM=4
0 0
1 0
1 1.03
0 1
ID=tall
LM=4
0.02 0
1 0
1 1
0 0.98
LM=4
0 0
1 0
1 1
0 1
ID=square_again
LM=4
0 0
1 0
1.8 1.6
0 1
ID=kite
LM=4
0 0.1
10 0
10 10
0.3 10
ID=lean
